// The player panels of each count from two to eight: the layout items of their panels, in panel
// order, and the side each panel slides from.
#pragma once

#include "gadgets/begin/player_group.h"

class CTwoUser : public CPlayerGroup {
 public:
  CTwoUser();
  ~CTwoUser() override;

 private:
  CInformation m_userInfo[2];
};

class CThreeUser : public CPlayerGroup {
 public:
  CThreeUser();
  ~CThreeUser() override;

 private:
  CInformation m_userInfo[3];
};

class CFourUser : public CPlayerGroup {
 public:
  CFourUser();
  ~CFourUser() override;

 private:
  CInformation m_userInfo[4];
};

class CFiveUser : public CPlayerGroup {
 public:
  CFiveUser();
  ~CFiveUser() override;

 private:
  CInformation m_userInfo[5];
};

class CSixUser : public CPlayerGroup {
 public:
  CSixUser();
  ~CSixUser() override;

 private:
  CInformation m_userInfo[6];
};

class CSevenUser : public CPlayerGroup {
 public:
  CSevenUser();
  ~CSevenUser() override;

 private:
  CInformation m_userInfo[7];
};

class CEightUser : public CPlayerGroup {
 public:
  CEightUser();
  ~CEightUser() override;

 private:
  CInformation m_userInfo[8];
};
