// The lobby's local link with the match-hall program: a listener on 127.0.0.1 (port chosen by
// the system) whose accepted connections carry framed JSON calls both ways.
//
// Only a match hall the lobby started itself may use the link: each start is given a one-time
// token (IssueLaunchToken) for its command line, which its "Register" must carry as its second
// argument (AdmitLink); once the process is started its id is bound to the token
// (BindLaunchToken), and the link must then come from that process. Other local processes can
// read command lines, so the token alone does not tell the match hall from them. Until a link is admitted the hall ignores what it sends, and calls to
// the match halls (CallJsonFunc) reach admitted links only. A link that closes is closed and
// kept aside until the next accept, call or stop deletes it, so no socket is deleted inside its
// own event.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/events/event_set.h"
#include "engine/net/expand_socket.h"

// Implemented by the hall: told of every accepted link and of every link that closed.
class ICycleSocketSink {
 public:
  virtual LONG OnLinkClose(NEngine::CExpandSocket* link) = 0;
  virtual bool OnLinkAccept(NEngine::CExpandSocket* link) = 0;

 protected:
  ~ICycleSocketSink() = default;
};

class CCycleEngine : public NEngine::CEventSet {
 public:
  // Tokens issued but not yet used; a lobby starts one match hall at a time, so a few suffice.
  static const size_t kMaxPendingTokens = 8;

  CCycleEngine();
  // Stops listening and deletes every link.
  ~CCycleEngine() override;
  CCycleEngine(const CCycleEngine&) = delete;
  CCycleEngine& operator=(const CCycleEngine&) = delete;

  virtual bool RemoveAllLinks();

  void SetSink(ICycleSocketSink* sink) { m_pSink = sink; }
  bool StartListen();
  void StopListen();
  bool IsListening() const { return m_cbListening != 0; }
  // Sends {"func": name, "args": value} to every admitted link, in list order.
  bool CallJsonFunc(const char* name, const Json::Value& value);

  // A fresh random token for the command line of one match-hall start.
  std::string IssueLaunchToken();
  // The process started with the token: only a link owned by that process may use it.
  bool BindLaunchToken(const std::string& token, DWORD processId);
  // Admits the link when its "Register" message carries a token issued and not yet used, and
  // the link comes from the process bound to it (the token is then spent); false otherwise, and
  // the link is closed and leaves the list (the token stays for the real match hall).
  bool AdmitLink(NEngine::CExpandSocket* link, const Json::Value& registerMessage);
  bool IsLinkAdmitted(const NEngine::CExpandSocket* link) const;

  const std::vector<NEngine::CExpandSocket*>& GetLinks() const { return m_Links; }
  NEngine::CExpandSocket& GetListener() { return m_Listener; }

 private:
  NEngine::TResult OnAccept(const NEngine::SocketEvent& event);
  NEngine::TResult OnLinkClose(const NEngine::SocketEvent& event);
  void Retire(NEngine::CExpandSocket* link);
  void DeleteRetired();

  NEngine::CExpandSocket m_Listener;
  uint8_t m_cbListening;
  std::vector<NEngine::CExpandSocket*> m_Links;
  ICycleSocketSink* m_pSink;
  std::vector<NEngine::CExpandSocket*> m_Retired;
  std::set<const NEngine::CExpandSocket*> m_Admitted;
  struct PendingToken {
    std::string token;
    DWORD processId;  // 0 until the start is bound
  };
  std::vector<PendingToken> m_PendingTokens;
};

// The process at the other end of a loopback connection; 0 when it cannot be told.
DWORD PeerProcessId(NEngine::CTcpSocket& connection);

// Where the link listens: its port, and its IPv4 address as inet_addr gives it (0 when it does
// not listen).
uint16_t GetLinkPort(CCycleEngine& link);
uint32_t GetLinkAddress(CCycleEngine& link);
