/*
 * Looks up ButtonSound in the component registry by name and checks that its Sound field is an
 * asset field whose target is AudioClip.
 */
#include "framework/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

TEST(ButtonSound, ClipIsADesignerField) {
    const ComponentType* type = ComponentRegistry::Find("ButtonSound");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("Sound");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Type->Kind, FieldKind::Asset);
    EXPECT_EQ(*field->Type->Target, typeid(AudioClip));
}

} // namespace
