// An image element whose picture is fetched over HTTP into a local file and shown when the
// download ends with an image content type. It fires "Downing" for each progress notice of its
// download, "Finish" once the picture is shown and "Failed" when the download ended without one
// (a status other than 200, a broken connection, a file that could not be written, an answer that
// is not an image), each with itself as the object; a download that does not start fires nothing,
// LoadUrlResource says so.
//
// The local file must stay inside the folder it is named in: a path with a ".." part is refused,
// since callers build these names from what servers send. A copy takes the picture but starts
// with an idle download of its own.
#pragma once

#include "engine/events/event_args.h"
#include "engine/net/http_download.h"
#include "engine/visuals/image.h"

namespace NEngine {

class CUrlImage : public CDxImage {
 public:
  // "Finish" and "Downing" are the download's own names (CHttpDownload::EVT_FINISH, EVT_DOWNING).
  static const BaseString EVT_FAILED;

  // Hooks the download's "Finish" and "Downing" to the handlers below, called virtually.
  CUrlImage();
  ~CUrlImage() override;
  CUrlImage(const CUrlImage& other);
  CUrlImage& operator=(const CUrlImage& other);

  // Starts the download of url into localPath; false when the path leaves its folder, or when
  // the download refuses (one is running, the URL is not http).
  virtual bool LoadUrlResource(const BaseString& url, const BaseString& localPath);

  CHttpDownload& GetDownload() { return m_Download; }

  // Whether a local path stays inside the folder it names: not empty, no ".." part.
  static bool IsContainedPath(const char* path);

 protected:
  virtual TResult OnDLFinish(const CEventArgs& args);
  virtual TResult OnDowning(const CEventArgs& args);

 private:
  void HookDownload();

  CHttpDownload m_Download;
};

}  // namespace NEngine
