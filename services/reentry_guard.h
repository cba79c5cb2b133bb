#pragma once
// Sets a re-entry flag for one call and clears it on the way out: services whose own
// output can reach them again return at once while their flag is set.
class ReentryGuard {
  public:
    explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReentryGuard() { flag_ = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

  private:
    bool& flag_;
};
