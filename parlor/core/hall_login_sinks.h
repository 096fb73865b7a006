// The hall's ends of the channel to Login and of the local match-hall link: small objects that
// hand what arrives to the hall's own handlers (CHallViewItem::OnPipeData, OnLinkAccept and
// OnLinkClose).
#pragma once

#include "engine/net/piping_socket.h"
#include "parlor/core/cycle_engine.h"

class CHallViewItem;

class CHallPipeSink : public IPipeSink {
 public:
  explicit CHallPipeSink(CHallViewItem* hall) : m_pHall(hall) {}
  // The hall owns this object: the channel never deletes it.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  // Answers IID_IPipeSink and IID_IUnknownEx with an accepted version.
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool OnPipeData(DWORD command, const void* data, int size) override;

 private:
  CHallViewItem* m_pHall;
};

class CHallLinkSink : public ICycleSocketSink {
 public:
  explicit CHallLinkSink(CHallViewItem* hall) : m_pHall(hall) {}
  LONG OnLinkClose(NEngine::CExpandSocket* link) override;
  bool OnLinkAccept(NEngine::CExpandSocket* link) override;

 private:
  CHallViewItem* m_pHall;
};
