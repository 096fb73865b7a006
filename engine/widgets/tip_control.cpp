#include "engine/widgets/tip_control.h"

namespace NEngine {

// ---------------------------------------------------------------------------------------------
// CTipControl

CTipControl::CTipControl() : CTipPanel(kShowDelay, nullptr) {}

CTipControl::CTipControl(const CTipControl& other) : CTipPanel(other, nullptr) { AppendPartsOf(other); }

CTipControl& CTipControl::operator=(const CTipControl& other) {
  CTipPanel::operator=(other);
  return *this;
}

void CTipControl::InitTipControl(const char* framePicture) { InitPanel(framePicture, 0xFF505050, 0xFF434343); }

bool CTipControl::ShowTipControl(const char* title, const char* text, unsigned char width) {
  if (!BeginShow(text)) return false;
  // A title without a width prepares nothing more: the delay shows the panel as it was last
  // prepared, and nothing divides by the width.
  if (title != nullptr && width == 0) return true;
  if (title == nullptr) {
    ShowOneLine(text);
    return true;
  }
  m_txtBody.SetTextFmt("%s\n\n%s", title, text);
  SizeBody(width, kCharWidth * (BodyLines(width) + 2.5f));
  return true;
}

// ---------------------------------------------------------------------------------------------
// CTipControlEx

CTipControlEx::CTipControlEx() : CTipPanel(kShowDelay, &m_txtExtra) {}

// The extra line is built after the shared parts, so the parts are appended once it is.
CTipControlEx::CTipControlEx(const CTipControlEx& other) : CTipPanel(other, &m_txtExtra), m_txtExtra(other.m_txtExtra) {
  AppendPartsOf(other);
}

CTipControlEx& CTipControlEx::operator=(const CTipControlEx& other) {
  if (this == &other) return *this;
  m_txtExtra = other.m_txtExtra;
  CTipPanel::operator=(other);
  return *this;
}

void CTipControlEx::InitTipControl(const char* framePicture) {
  InitPanel(framePicture, 0xFFFFF000, 0xFFFFFFFF);
  SetTipFont(m_txtExtra, 0xFFFFFFFF, 400);
}

bool CTipControlEx::BeginTitledShow(const char* text) {
  if (!BeginShow(text)) return false;
  m_txtTitle._SetPos(SPoint(5, 5));
  m_txtTitle._SetVisiable(true);
  return true;
}

bool CTipControlEx::ShowTipControl(const char* title, const char* text, unsigned char width) {
  if (!BeginTitledShow(text)) return false;
  if (title == nullptr) {
    m_txtTitle._SetVisiable(false);
    ShowOneLine(text);
    return true;
  }
  // As the plain panel: a title without a width prepares nothing more.
  if (width == 0) return true;
  const bool titled = *title != '\0';
  if (titled) {
    m_txtBody.SetTextFmt("\n\n%s", text);
  } else {
    m_txtBody.SetTextFmt("%s", text);
  }
  m_txtTitle.SetText(title);
  SizeBody(width, titled ? kCharWidth * (BodyLines(width) + 3) : kCharWidth);
  return true;
}

bool CTipControlEx::ShowTipControlEX(const char* title, const char* text, unsigned char width, const char* extra,
                                     unsigned char style) {
  // Only a non-empty title wraps the body at the width, and so divides by it: such a call is
  // refused before anything changes.
  if (title != nullptr && *title != '\0' && width == 0) return false;
  if (!BeginTitledShow(text)) return false;
  m_txtExtra._SetVisiable(false);
  m_txtExtra._SetPos(SPoint(5, 5));
  if (title == nullptr) m_txtTitle._SetVisiable(false);

  const bool hasExtra = extra != nullptr && *extra != '\0';
  if (hasExtra) {
    m_txtExtra.SetTextFmt("\n\n%s", extra);
    m_txtExtra._SetVisiable(true);
    if (style == kStyleGreen) {
      m_txtExtra.SetColor(0xFF00FF00);
    } else if (style == kStyleRed) {
      m_txtExtra.SetColor(0xFFFF0000);
    }
    m_txtExtra._SetWidth(120);
  }

  const bool titled = title != nullptr && *title != '\0';
  if (titled) {
    m_txtTitle.SetText(title);
    m_txtBody.SetTextFmt("\n\n%s", text);
  } else {
    // An empty title is not written: the title element stays shown with whatever title it was
    // last given, as this panel has always behaved.
    m_txtBody.SetTextFmt("%s", text);
  }

  float height = kCharWidth;
  if (titled) height = kCharWidth * (BodyLines(width) + 3) + (hasExtra ? 24 : 0);
  SizeBody(width, height);
  return true;
}

}  // namespace NEngine
