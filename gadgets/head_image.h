// A user's face, 50 x 50: one cell of the local 8 x 12 sheet of faces, or a picture downloaded
// from the user-face web folder into "urlImg\<user id>.jpg" under the current directory and shown
// once the download ends with a picture. A hover frame sits on top while the owner reports a hover.
//
// A face is named by a spec: "u" or "U" and the user id (downloaded), "i" or "I" and a cell
// number (local). A user id must be digits only before it names a file; anything else shows the
// unknown face.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/url_image.h"

class CHeadImage : public NEngine::CDxContainer {
 public:
  // The sheet's cell shown for an unknown face (row 7, column 0).
  static constexpr int kUnknownCell = 84;
  static constexpr int kSheetRows = 8;
  static constexpr int kSheetColumns = 12;
  // The longest user id taken; longer ones are refused like any other malformed id.
  static constexpr size_t kMaxUserIdDigits = 20;

  // Hooks the downloaded face's "Finish" and "Downing".
  CHeadImage();
  ~CHeadImage() override;
  // The copy takes the pictures and hooks its own downloaded face; when the source was set up,
  // the copy's pictures are its children in the same order.
  CHeadImage(const CHeadImage& other);
  CHeadImage& operator=(const CHeadImage& other);

  // Adds the pictures and loads the skin: the match hall's for true, the lobby's for false.
  void Init(bool circus);
  // Shows the face named by `spec`. False for an empty one, an unknown first letter (the face
  // stays as it was), a malformed user id (the unknown face shows) or a refused download.
  bool LoadUrlResource(const BaseString& spec);
  // Hides the downloaded face and shows the unknown face; true.
  bool SetUnKnownHead();
  // The hover frame, shown and hidden by the owner's hover and leave handlers.
  void MouseMoveFace();
  void MouseLeaveFace();

  NEngine::CDxImage& GetFrameImage() { return m_FrameImage; }
  NEngine::CUrlImage& GetUrlImage() { return m_UrlImage; }
  NEngine::CIndexImage& GetFaceSheet() { return m_FaceSheet; }
  // The URL template of downloaded faces: config.ini's web_DownFace unscrambled, or the built-in
  // one when that is empty.
  static BaseString FaceUrlTemplate();
  // Whether a user id may name a face file: 1 to kMaxUserIdDigits decimal digits.
  static bool IsFaceId(const char* id);

 protected:
  // Hides the downloaded face and shows that cell of the sheet (the unknown face for a cell
  // outside the sheet); true.
  bool SetLocalHead(int cell);
  NEngine::TResult OnDLFinish(const NEngine::CEventArgs& args);
  // Fires "Downing" on the face with itself as the sender.
  NEngine::TResult OnDowning(const NEngine::CEventArgs& args);

 private:
  void HookDownload();
  void AddPictures();

  NEngine::CDxImage m_FrameImage;
  NEngine::CUrlImage m_UrlImage;
  NEngine::CIndexImage m_FaceSheet;
};
