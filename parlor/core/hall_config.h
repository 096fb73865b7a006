// The lobby's configuration block, read from config.ini at start-up.
#pragma once

struct tagHallConfig {
  // The 13 layout numbers, in this order.
  float psrb_y, psrs_y, pstlb_y, pstls_y, pxpet_x, psblb_x, psblb_y, psbis_x, psbis_y, pslkb_x, pslkb_y, pslks_x,
      pslks_y;
  char szXml_buf[260], szXml_hall[260], szXml_Log[260], activity[260], szLogCon[260], InHint[260], SpHint[260],
      MiHint[260], TaHint[260], Timers[260], web_adequate[260], web_match[260], web_personage[260],
      web_objective[260], web_help[260], web_duihuan[260], szBtnLeagLink[260], szBtnFarmLink[260],
      szBtnHerdLink[260], szBtGameHelpLink[260], web_LoadFace[260], szUnused[260], web_AwardLink[260];
};
