// While one lives (it opens a decode queue on the render manager), pictures loaded by file name
// are registered at once, their sizes read from the files' headers, and decoded on the loader
// threads; the first frame drawn after waits for them. For a program's start, whose views load
// many pictures before anything is shown: the decoding overlaps the rest of the start.
#pragma once

namespace NEngine {

class CDxRenderManager;

class CThreadedPictureLoads {
 public:
  // Nothing changes without a manager.
  explicit CThreadedPictureLoads(CDxRenderManager* manager);
  ~CThreadedPictureLoads();
  CThreadedPictureLoads(const CThreadedPictureLoads&) = delete;
  CThreadedPictureLoads& operator=(const CThreadedPictureLoads&) = delete;

 private:
  CDxRenderManager* m_pManager;
};

}  // namespace NEngine
