/*
 * CBtnTool is a toolbar button built from three member elements: an effect button that takes the
 * mouse, a cartoon of frames, and a label picture, all placed by InitBtnTool and styled by
 * m_pStyle. Hovering the effect plays the cartoon from m_nStartFrame to m_nEndFrame, leaving shows
 * frame 0 again, and pressing fires EVT_LCLICK_Tool on the button itself.
 */
#include "toolbar/btn_tool.h"

#include "engine/events/event_names.h"

CBtnTool::CBtnTool()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER),
      m_pStyle(&LobbyToolStyle()),
      m_nIndex(0),
      m_nCommand(0),
      m_nStartFrame(0),
      m_nEndFrame(-1) {}

CBtnTool::~CBtnTool() {
  // The children are members, so they are detached here before they are destroyed.
  for (NEngine::CDxElement* child : {static_cast<NEngine::CDxElement*>(&m_Effect),
                                     static_cast<NEngine::CDxElement*>(&m_Cartoon),
                                     static_cast<NEngine::CDxElement*>(&m_Label)})
    RemoveChild(child);
}

void CBtnTool::InitBtnTool(int index, int command, const SPoint& offset) {
  const SToolButtonStyle& style = *m_pStyle;
  m_nIndex = index;
  m_nCommand = command;
  AddChild(&m_Effect);
  AddChild(&m_Cartoon);
  AddChild(&m_Label);
  m_Label._SetPos(SPoint(7, 30));

  m_Effect.Init(style.effectPicture, 3, NEngine::BTN_RES_HORIZONTAL);
  // An index outside 0..kToolRows-1 loads no frame folder, and a negative one also leaves the
  // label's cell unset.
  if (index >= 0 && index < kToolRows) m_Cartoon.AddFrameDirImage(style.frameFolders[index], offset, -1);
  m_Label.LoadResource(style.labelPicture, 1, static_cast<DWORD>(style.labelCells));
  if (index >= 0) m_Label.SetImage(static_cast<DWORD>(index));

  // Default timing; the two commands below replace it.
  m_Cartoon.initTime(120, 1);
  if (command == kCommandFromSecond) {
    m_nStartFrame = 1;
    m_Cartoon.initTime(100, -1);
  } else if (command == kCommandDropSecond) {
    m_Cartoon.RemoveFrame(1);
    m_Cartoon.initTime(style.interval104, -1);
  }
  // Taken after any frame is dropped: five frames with the second removed give an end frame of 3.
  m_nEndFrame = m_Cartoon.GetFrameSize() - 1;

  m_Cartoon._SetVisiable(true);
  m_Cartoon.HideAllFrame();
  m_Cartoon.ShowFrameImage(0);
  _SetEnableMouse(true);
  m_Effect._SetEnableMouse(true);

  m_Effect.HookEvent(NEngine::EVT_HOVER, NEngine::TCallBack(&CBtnTool::OnHover, this));
  m_Effect.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CBtnTool::OnLeave, this));
  // The style chooses whether the command fires on the press itself or on a full click.
  m_Effect.HookEvent(style.commandOnPress ? NEngine::EVT_LDOWN : NEngine::EVT_LCLICK,
                     NEngine::TCallBack(&CBtnTool::OnPress, this));
  if (style.holdOnComplete)
    m_Cartoon.HookEvent(NEngine::CARTOON_COMPLETED, NEngine::TCallBack(&CBtnTool::OnCartoonCompleted, this));
}

void CBtnTool::ShowOnly(int frame) {
  m_Cartoon.Stop();
  m_Cartoon._SetVisiable(true);
  m_Cartoon.HideAllFrame();
  m_Cartoon.ShowFrameImage(frame);
}

NEngine::TResult CBtnTool::OnHover(const NEngine::CEventArgs&) {
  m_Cartoon.GoToAndPlay(m_nStartFrame, m_nEndFrame, m_pStyle->hoverShowsFirst);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CBtnTool::OnLeave(const NEngine::CEventArgs&) {
  ShowOnly(0);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CBtnTool::OnPress(const NEngine::CEventArgs&) {
  // In press mode the last frame stays shown after the cartoon is stopped.
  if (m_pStyle->commandOnPress) ShowOnly(m_Cartoon.GetFrameSize() - 1);
  FireEvent(EVT_LCLICK_Tool, NEngine::CObjectEvent<CBtnTool>(this));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CBtnTool::OnCartoonCompleted(const NEngine::CEventArgs&) {
  m_Cartoon.Stop();
  // An animation of a single frame has no frame before its end: it stays as it is.
  if (m_nEndFrame >= 1) m_Cartoon.ShowFrameImage(m_nEndFrame - 1);
  return NEngine::TR_HANDLED;
}
