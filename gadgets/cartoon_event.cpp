/*
 * Defines the four event names that the cartoon manager fires on its container.
 */
#include "gadgets/cartoon_event.h"

const BaseString CCartoonEvent::EVENT_CARTOON_LCLICK("CartoonLCLick");
const BaseString CCartoonEvent::EVENT_CARTOON_MOSIN("CartoonMosIn");
const BaseString CCartoonEvent::EVENT_CARTOON_MOSLEAVE("CartoonMosLeave");
const BaseString CCartoonEvent::EVEVT_CARTOON_COMPLETE("CartoonComplete");
