/*
 * Gives each Expand event class its exported name. The lobby hooks handlers by these exact texts,
 * so changing one string disconnects its listeners.
 */
#include "expand/expand_events.h"

const BaseString DBLCLKItemEvent::DBLCLKItem("DBLCLKItem");
const BaseString EventGetMailList::EventGetMailListAll("EventGetEmailList");
const BaseString EventOPenEmail::SelectOpenEmail("OpenEmail");
const BaseString EventSendEmail::SelectSendEmail("SendEmail");
const BaseString BuyAndoversellEvent::BuyAndoversell("BuyAndoversell");
const BaseString SettingEvent::SettingEvt("SettingEvt");
const BaseString ExtendEvent::ExtendRand("ExtendRand");
const BaseString CEventPet::ControlEvt("ControlEvt");
