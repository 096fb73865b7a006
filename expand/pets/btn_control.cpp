/*
 * Builds the own pet's four command buttons and shows the ones that fit the mode. InitControl must
 * run first: it adds and loads every button and then applies the mode through ViseControl.
 */
#include "expand/pets/btn_control.h"

#include "expand/picture_loading.h"

CBtnControl::CBtnControl() : m_nMode(1) {}

CBtnControl::~CBtnControl() { RemoveAllChild(); }

bool CBtnControl::InitControl(int mode) {
  struct Look {
    const char* picture;
    float x, y;
  } looks[BTN_COUNT] = {{"pet\\panel\\assoil.png", 0, 40},
                        {"pet\\panel\\encage.png", 0, 40},
                        {"pet\\panel\\railly.png", 70, 0},
                        {"pet\\panel\\seting.png", 140, 40}};
  for (int i = 0; i < BTN_COUNT; ++i) {
    AddChild(&m_btn[i]);
    PreloadPicture(looks[i].picture);
    m_btn[i].Init(looks[i].picture, 4, NEngine::BTN_RES_HORIZONTAL);
    m_btn[i]._SetPos(SPoint(looks[i].x, looks[i].y));
  }
  _SetSize(SSize(170, 70));
  _SetVisiable(false);
  _SetEnableMouse(true);
  ViseControl(mode);
  return false;
}

bool CBtnControl::ShowControl(bool show) {
  _SetVisiable(show);
  return true;
}

bool CBtnControl::ViseControlSet(bool show) {
  m_btn[BTN_SETTING].SetVisible(show);
  return true;
}

bool CBtnControl::ViseControl(int mode) {
  m_nMode = mode;
  const bool free = mode == 1;
  m_btn[BTN_RELEASE].SetVisible(!free);
  m_btn[BTN_CAGE].SetVisible(free);
  m_btn[BTN_TEASE].SetVisible(free);
  m_btn[BTN_SETTING].SetVisible(free);
  return true;
}

float CBtnControl::GetAWidth() {
  // CExtendPet::PlaceControl uses these spans to centre the buttons over the pet and to rest their
  // bottom on its top.
  return m_btn[BTN_SETTING]._GetX() + m_btn[BTN_SETTING]._GetWidth() - m_btn[BTN_CAGE]._GetX();
}

float CBtnControl::GetAHeigh() {
  return m_btn[BTN_SETTING]._GetY() + m_btn[BTN_SETTING]._GetHeight() - m_btn[BTN_TEASE]._GetY();
}
