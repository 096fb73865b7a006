/*
 * Shows a 50 by 50 user face: either a cell of a local picture sheet or a picture downloaded by
 * id, with a frame shown while the mouse is over it. LoadUrlResource picks the mode from the
 * spec's first letter. For a download it fills the template read from config.ini into a URL, and
 * OnDLFinish swaps the sheet for the downloaded picture when it arrives. Every instance, copies
 * included, hooks its own download events.
 */
#include "gadgets/head_image.h"

#include <string>

#include "engine/base/or_encrypt.h"
#include "engine/base/string_utility.h"
#include "engine/net/http_download.h"
#include "gadgets/gadgets_module.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/ini.h"

namespace {

constexpr float kFaceSize = 50;
constexpr DWORD kTemplateBuffer = 4096;
// The user-face web folder of the platform's web server.
constexpr char kBuiltInTemplate[] = "http://face.qvgame.com/Common/UserFace/%s.jpg";

struct FacePictures {
  const char* frame;
  const char* sheet;
};

constexpr FacePictures kCircusFace = {"circus\\common\\head\\faceFrame.png", "circus\\common\\head\\default.png"};
constexpr FacePictures kLobbyFace = {"QV\\userinfo\\faceFrame.png", "QV\\userinfo\\默认头像.png"};

// The template with its first "%s" replaced by the id. The template comes from a file, so it is
// never used as a format: any other '%' stays as it is.
std::string FillTemplate(const std::string& pattern, const std::string& id) {
  // "a/%s.jpg" with id 42 gives "a/42.jpg"; a template without %s is returned as it stands.
  size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + id + pattern.substr(at + 2);
}

}  // namespace

CHeadImage::CHeadImage() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) { HookDownload(); }

CHeadImage::~CHeadImage() { RemoveAllChild(); }

CHeadImage::CHeadImage(const CHeadImage& other)
    : NEngine::CDxContainer(other), m_FrameImage(other.m_FrameImage), m_UrlImage(other.m_UrlImage),
      m_FaceSheet(other.m_FaceSheet) {
  HookDownload();
  // Children are added only when the source had been initialised, that is, when its sheet hangs
  // under it.
  if (other.m_FaceSheet._GetParent() == &other) AddPictures();
}

CHeadImage& CHeadImage::operator=(const CHeadImage& other) {
  if (this == &other) return *this;
  RemoveAllChild();
  NEngine::CDxContainer::operator=(other);
  m_FrameImage = other.m_FrameImage;
  m_UrlImage = other.m_UrlImage;
  m_FaceSheet = other.m_FaceSheet;
  HookDownload();
  if (other.m_FaceSheet._GetParent() == &other) AddPictures();
  return *this;
}

void CHeadImage::HookDownload() {
  m_UrlImage.HookEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::TCallBack(&CHeadImage::OnDLFinish, this));
  m_UrlImage.HookEvent(NEngine::CHttpDownload::EVT_DOWNING, NEngine::TCallBack(&CHeadImage::OnDowning, this));
}

void CHeadImage::AddPictures() {
  AddChild(&m_FaceSheet);
  AddChild(&m_UrlImage);
  AddChild(&m_FrameImage);
}

void CHeadImage::Init(bool circus) {
  const FacePictures& skin = circus ? kCircusFace : kLobbyFace;
  AddPictures();
  m_FrameImage.Load("%s", skin.frame);
  m_FaceSheet.LoadResource(skin.sheet, kSheetRows, kSheetColumns);
  m_FrameImage._SetPos(SPoint(-3, -3));
  m_FrameImage._SetVisiable(false);
  m_UrlImage._SetVisiable(false);
  SetUnKnownHead();
  _SetSize(SSize(kFaceSize, kFaceSize));
}

BaseString CHeadImage::FaceUrlTemplate() {
  char scrambled[kTemplateBuffer] = {};
  std::string config = std::string(NGadgets::GetModuleFolder().c_str()) + "config.ini";
  // Read on every call from config.ini in the library's folder, or in the current folder if the
  // entry point has not run yet.
  GetPrivateProfileStringA("hall_config", "web_DownFace", "", scrambled, kTemplateBuffer, config.c_str());
  char plain[kTemplateBuffer] = {};
  COREncrypt::ORDecodeData(scrambled, plain, kTemplateBuffer);
  // A setting that decodes to nothing falls back to the built-in template.
  return BaseString(plain[0] != '\0' ? plain : kBuiltInTemplate);
}

bool CHeadImage::IsFaceId(const char* id) {
  size_t length = 0;
  for (; id[length] != '\0'; ++length) {
    // Only digits are allowed, at most kMaxUserIdDigits of them, so the id adds nothing but digits
    // to the file name and URL; "" and "12a" are refused.
    if (id[length] < '0' || id[length] > '9' || length >= kMaxUserIdDigits) return false;
  }
  return length > 0;
}

bool CHeadImage::LoadUrlResource(const BaseString& spec) {
  if (spec.empty()) return false;
  const BaseString pattern = FaceUrlTemplate();
  const char kind = spec.c_str()[0];
  const char* rest = spec.c_str() + 1;
  if (kind == 'i' || kind == 'I') {
    // "i7" shows cell 7; a number outside the sheet's range shows the unknown face.
    SetLocalHead(NEngine::NStringUtility::ToInt(BaseString(rest)));
    return true;
  }
  if (kind != 'u' && kind != 'U') return false;

  SetUnKnownHead();  // stands while the download runs
  // A refused id leaves the unknown face up and starts nothing.
  if (!IsFaceId(rest)) return false;
  char current[MAX_PATH] = {};
  DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
  // 0 means failure, and MAX_PATH or more means the folder did not fit the buffer.
  if (length == 0 || length >= MAX_PATH) return false;
  std::string folder = std::string(current) + "\\urlImg";
  CreateDirectoryA(folder.c_str(), nullptr);  // an existing folder is fine; a failure shows later
  // "u12345" is stored as urlImg\12345.jpg under the current folder.
  std::string file = folder + "\\" + rest + ".jpg";
  std::string url = FillTemplate(pattern.c_str(), rest);
  return m_UrlImage.LoadUrlResource(url.c_str(), file.c_str());
}

bool CHeadImage::SetUnKnownHead() { return SetLocalHead(kUnknownCell); }

bool CHeadImage::SetLocalHead(int cell) {
  // Cells run from 0 to rows times columns less one; any other value shows kUnknownCell.
  if (cell < 0 || cell >= kSheetRows * kSheetColumns) cell = kUnknownCell;
  m_UrlImage._SetVisiable(false);
  m_FaceSheet.SetImage(static_cast<DWORD>(cell));
  m_FaceSheet._SetVisiable(true);
  return true;
}

void CHeadImage::MouseMoveFace() { m_FrameImage._SetVisiable(true); }

void CHeadImage::MouseLeaveFace() { m_FrameImage._SetVisiable(false); }

// The downloaded picture is sized to the face and shown; the sheet stays hidden until SetLocalHead
// shows it again.
NEngine::TResult CHeadImage::OnDLFinish(const NEngine::CEventArgs&) {
  m_UrlImage._SetSize(SSize(kFaceSize, kFaceSize));
  m_UrlImage._SetVisiable(true);
  m_FaceSheet._SetVisiable(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHeadImage::OnDowning(const NEngine::CEventArgs&) {
  // Relays the progress event on the head itself, with the head as the object, so owners hook the
  // head rather than its inner image.
  NEngine::CObjectEvent<CHeadImage> event(this);
  FireEvent(NEngine::CHttpDownload::EVT_DOWNING, event);
  return NEngine::TR_HANDLED;
}
