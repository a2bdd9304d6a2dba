/*
 * Pins the exact text that TypeName and HandlerTypeName produce for built-in, standard library and
 * project types. A handler's name is built from its arguments' names, so a change to one type's
 * spelling also changes the handler names containing it.
 */
#include "ObserverSystem/TypeName.h"
#include "engine/Core/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

using namespace Mirefold::ObserverSystem;

namespace Sample {
class Enemy {};
enum class GameState { Started };
}  // namespace Sample

TEST(TypeName, CommonTypesHaveTheirShortNames) {
    EXPECT_EQ(TypeName<bool>(), "bool");
    EXPECT_EQ(TypeName<int>(), "int");
    EXPECT_EQ(TypeName<float>(), "float");
    EXPECT_EQ(TypeName<double>(), "double");
    EXPECT_EQ(TypeName<std::string>(), "std::string");
    EXPECT_EQ(TypeName<std::string_view>(), "std::string_view");
}

TEST(TypeName, ClassesAndEnumerationsKeepTheirNamespaceOnly) {
    EXPECT_EQ(TypeName<Sample::Enemy>(), "Sample::Enemy");
    EXPECT_EQ(TypeName<Sample::GameState>(), "Sample::GameState");
    EXPECT_EQ(TypeName<Mirefold::Engine::Vector3>(), "Mirefold::Engine::Vector3");
    EXPECT_EQ(TypeName<std::shared_ptr<Sample::Enemy>>(), "std::shared_ptr<Sample::Enemy>");
}

TEST(TypeName, AHandlerTypeListsItsArgumentTypes) {
    EXPECT_EQ(HandlerTypeName<>(), "Handler<>");
    // The extra parentheses keep the comma between the template arguments from being read as a
    // macro argument separator.
    EXPECT_EQ((HandlerTypeName<int, std::string>()), "Handler<int, std::string>");
    EXPECT_EQ((HandlerTypeName<std::shared_ptr<Sample::Enemy>, Sample::GameState>()),
              "Handler<std::shared_ptr<Sample::Enemy>, Sample::GameState>");
}
