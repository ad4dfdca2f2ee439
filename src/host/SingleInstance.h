#pragma once
// Makes a top-level window findable from other processes of the same user:
// each announced (class, title) binds an abstract Unix-domain socket, which
// the kernel frees with the process, so a dead instance leaves nothing behind
// that could block the next start. Another process connects to it to find the
// window and sends "raise" to bring it forward; the announcing process then
// gets a raise request in its message queue.
#include <memory>
#include <string>
#include <thread>

namespace host {

class SingleInstance {
 public:
  // The socket address of (scope, class, title) for this user. The scope
  // separates groups of instances that must not see each other ("" for none).
  static std::string address(const std::string& scope, const std::u16string& className,
                             const std::u16string& title);

  // Binds the address and answers requests on a thread of its own; null when
  // the address is taken (another live process announced it) or on failure.
  static std::unique_ptr<SingleInstance> announce(const std::string& address);
  // True when a live process has announced the address.
  static bool isAnnounced(const std::string& address);
  // Asks the announcing process to bring its window forward; true when it
  // acknowledged the request.
  static bool sendRaise(const std::string& address);

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  SingleInstance(int listenFd, int stopRead, int stopWrite);
  void serve();
  void answer(int client);

  int listenFd_;
  int stopRead_;
  int stopWrite_;
  std::thread thread_;
};

}  // namespace host
