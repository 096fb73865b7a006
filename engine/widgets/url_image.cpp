/*
 * Fetches a picture through its download and shows it. Each constructor hooks the download's
 * finish and progress events to this object's handlers. LoadUrlResource checks the local path
 * before it starts. OnDLFinish checks the content type, then registers and loads the file and
 * fires "Finish", or fires "Failed".
 */
#include "engine/widgets/url_image.h"

#include <strings.h>

#include <string>

#include "engine/render/dx_engine.h"

namespace NEngine {

const BaseString CUrlImage::EVT_FAILED("Failed");

namespace {

// The prefix is compared without regard to case, so "Image/png" passes.
const char kImageType[] = "image/";
const size_t kImageTypeLength = sizeof(kImageType) - 1;

}  // namespace

CUrlImage::CUrlImage() { HookDownload(); }

// The download goes first: it closes its file and its connection before the picture goes.
CUrlImage::~CUrlImage() { m_Download.UnHookEventAll(); }

// The hooks name this object, so a copy hooks its own download and does not take the other's.
CUrlImage::CUrlImage(const CUrlImage& other) : CDxImage(other) { HookDownload(); }

CUrlImage& CUrlImage::operator=(const CUrlImage& other) {
  // Assignment copies only the picture: each object keeps its own download and hooks.
  if (this == &other) return *this;
  CDxImage::operator=(other);
  return *this;
}

void CUrlImage::HookDownload() {
  m_Download.HookEvent(CHttpDownload::EVT_FINISH, TCallBack(&CUrlImage::OnDLFinish, this));
  m_Download.HookEvent(CHttpDownload::EVT_DOWNING, TCallBack(&CUrlImage::OnDowning, this));
}

bool CUrlImage::IsContainedPath(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  const std::string text(path);
  size_t start = 0;
  // The test uses <= so that the part after the last separator is checked too: "a/../b" splits
  // into a, .. and b and is refused at the second part.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool CUrlImage::LoadUrlResource(const BaseString& url, const BaseString& localPath) {
  if (!IsContainedPath(localPath.c_str())) return false;
  return m_Download.BeginDownload(url.c_str(), localPath.c_str());
}

TResult CUrlImage::OnDLFinish(const CEventArgs&) {
  const BaseString type = m_Download.GetFileType();
  // A failed download reads an empty type, so this one test covers every way of ending without
  // a picture; the old picture stays.
  if (type.length() < kImageTypeLength || strncasecmp(type.c_str(), kImageType, kImageTypeLength) != 0) {
    FireEvent(EVT_FAILED, CObjectEvent<CUrlImage>(this));
    return TR_HANDLED;
  }
  const BaseString path = m_Download.GetLocalPath();
  if (CDxEngine* engine = CDxEngine::SingletonPtr()) engine->LoadResource(path.c_str(), RES_IMAGE_FILE, true);
  CDxImage::LoadResource(path);
  FireEvent(CHttpDownload::EVT_FINISH, CObjectEvent<CUrlImage>(this));
  return TR_HANDLED;
}

TResult CUrlImage::OnDowning(const CEventArgs&) {
  FireEvent(CHttpDownload::EVT_DOWNING, CObjectEvent<CUrlImage>(this));
  return TR_HANDLED;
}

}  // namespace NEngine
