#pragma once
// Several QtTest classes in one executable: each registers itself, and main runs them all, or the
// one named by the first argument (so that ctest can list them one by one).

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvik::test {

struct TestClass {
  std::string name;
  std::function<std::unique_ptr<QObject>()> make;
};

std::vector<TestClass>& Registry();

// Runs before main; a failure to register has nothing to report to and ends the run.
template <typename T>
bool Register(const char* name) noexcept {
  Registry().push_back({name, [] { return std::make_unique<T>(); }});
  return true;
}

}  // namespace tarvik::test

#define TARVIK_WINDOW_TEST(Class) \
  [[maybe_unused]] static const bool Class##Registered = ::tarvik::test::Register<Class>(#Class)
