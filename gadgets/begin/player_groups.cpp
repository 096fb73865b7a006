/*
 * Gives each player count from two to eight its table of panel places: for panel k, the layout id
 * of its position and the side it slides from. Each group class passes its panel array, its table
 * and its count to CPlayerGroup. LayoutGroup and FillGroup index both arrays up to that count, so
 * every table must list exactly as many places as its class holds panels. The tables are static
 * and outlive every group.
 */
#include "gadgets/begin/player_groups.h"

namespace {

constexpr CPlayerGroup::Side L = CPlayerGroup::kLeft;
constexpr CPlayerGroup::Side R = CPlayerGroup::kRight;

const CPlayerGroup::PanelPlace kTwoUserPlaces[] = {{"InstanceID_288", L}, {"InstanceID_287", R}};
const CPlayerGroup::PanelPlace kThreeUserPlaces[] = {
    {"InstanceID_290", R}, {"InstanceID_291", R}, {"InstanceID_289", L}};
const CPlayerGroup::PanelPlace kFourUserPlaces[] = {
    {"InstanceID_313", L}, {"InstanceID_314", L}, {"InstanceID_315", R}, {"InstanceID_316", R}};
const CPlayerGroup::PanelPlace kFiveUserPlaces[] = {
    {"InstanceID_318", L}, {"InstanceID_319", L}, {"InstanceID_320", R}, {"InstanceID_321", R}, {"InstanceID_322", R}};
const CPlayerGroup::PanelPlace kSixUserPlaces[] = {{"InstanceID_323", L}, {"InstanceID_324", L}, {"InstanceID_325", L},
                                                   {"InstanceID_326", R}, {"InstanceID_327", R}, {"InstanceID_328", R}};
const CPlayerGroup::PanelPlace kSevenUserPlaces[] = {
    {"InstanceID_329", L}, {"InstanceID_330", L}, {"InstanceID_331", L}, {"InstanceID_332", R},
    {"InstanceID_333", R}, {"InstanceID_334", R}, {"InstanceID_335", R}};
// Panel k shows player k, so the order of these ids, not their numbers, decides where each player
// sits.
const CPlayerGroup::PanelPlace kEightUserPlaces[] = {
    {"InstanceID_293", L}, {"InstanceID_297", L}, {"InstanceID_299", L}, {"InstanceID_295", L},
    {"InstanceID_296", R}, {"InstanceID_294", R}, {"InstanceID_300", R}, {"InstanceID_298", R}};

}  // namespace

// Only the array's address is stored here, because the member panels are constructed after the
// base.
CTwoUser::CTwoUser() : CPlayerGroup(m_userInfo, kTwoUserPlaces, 2) {}
CTwoUser::~CTwoUser() {
  // Members are destroyed before the base destructor runs, so frames and children that refer to
  // the panels are cleared here while the panels still exist.
  RemoveAllFrame();
  RemoveAllChild();
}

CThreeUser::CThreeUser() : CPlayerGroup(m_userInfo, kThreeUserPlaces, 3) {}
CThreeUser::~CThreeUser() {
  RemoveAllFrame();
  RemoveAllChild();
}

CFourUser::CFourUser() : CPlayerGroup(m_userInfo, kFourUserPlaces, 4) {}
CFourUser::~CFourUser() {
  RemoveAllFrame();
  RemoveAllChild();
}

CFiveUser::CFiveUser() : CPlayerGroup(m_userInfo, kFiveUserPlaces, 5) {}
CFiveUser::~CFiveUser() {
  RemoveAllFrame();
  RemoveAllChild();
}

CSixUser::CSixUser() : CPlayerGroup(m_userInfo, kSixUserPlaces, 6) {}
CSixUser::~CSixUser() {
  RemoveAllFrame();
  RemoveAllChild();
}

CSevenUser::CSevenUser() : CPlayerGroup(m_userInfo, kSevenUserPlaces, 7) {}
CSevenUser::~CSevenUser() {
  RemoveAllFrame();
  RemoveAllChild();
}

CEightUser::CEightUser() : CPlayerGroup(m_userInfo, kEightUserPlaces, 8) {}
CEightUser::~CEightUser() {
  RemoveAllFrame();
  RemoveAllChild();
}
