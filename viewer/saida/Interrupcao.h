#pragma once

#include <functional>
#include <list>

// SIGINT, SIGTERM and SIGHUP end the viewer as they would, but only after the steps registered at
// that moment have run (removing a file half written, stopping a query at the server).
// Called once, early in main.
void TratarInterrupcoes();

// A step to run if the process is interrupted while the object lives. The step runs on a thread
// of its own and must not raise.
class TAoInterromper {
 public:
  explicit TAoInterromper(std::function<void()> passo);
  ~TAoInterromper();
  TAoInterromper(const TAoInterromper&) = delete;
  TAoInterromper& operator=(const TAoInterromper&) = delete;

 private:
  std::list<std::function<void()>>::iterator fPasso;
};
