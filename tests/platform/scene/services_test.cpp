/*
 * Services are kept by type and handed back as the very object provided; find() answers null for
 * an absent type, while get() ends the process.
 */
#include "platform/scene/services.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct Sound {
  int volume = 3;
};
struct Clock {};

TEST(Services, FindAnswersWhetherAServiceIsThere) {
  Services services;
  Sound sound;
  EXPECT_EQ(services.find<Sound>(), nullptr);
  services.provide(sound);
  EXPECT_EQ(services.find<Sound>(), &sound);
  EXPECT_EQ(&services.get<Sound>(), &sound);
  services.withdraw<Sound>();
  EXPECT_EQ(services.find<Sound>(), nullptr);
}

TEST(ServicesDeathTest, GettingAServiceTheWorldLacksStopsWithItsName) {
  Services services;
  // The call dies in a child process, so the test itself goes on; the pattern leaves room for a
  // namespace before Clock.
  EXPECT_DEATH(services.get<Clock>(), "does not provide: .*Clock");
}

}  // namespace
}  // namespace eng
