// The fields a document holds a model in, and their checks: one row per model type, looked up by
// the kind's. A new model type adds its row here; a new kind of an existing type adds nothing.
#pragma once

#include "fractals/fractal_kind.h"

#include <QJsonValue>
#include <QString>

// The most points and flags a document's model may have.
constexpr int kMostModelEntries = 10'000;

class ModelFields {
public:
    virtual ~ModelFields() = default;
    // The first document version that holds such a model.
    virtual int Version() const = 0;
    // The version a document of it is written as: the first that holds it, unless a later one
    // changed what its depth means.
    virtual int WrittenVersion() const { return Version(); }
    // What a window's depth read from a document of that version means now.
    virtual int DepthFrom(int /*version*/, int depth) const { return depth; }
    virtual QJsonValue Write(const CustomModel& model) const = 0;
    // Reads a model of `kind` (nullptr: a blank window's, which nothing draws, so that any
    // points and flags will do). False with `error` set where the value is not one.
    virtual bool Read(const QJsonValue& value, const FractalKind* kind, CustomModel& model,
                      QString& error) const = 0;
};

// The fields of the kind's model type; a blank window's (nullptr) are points and flags.
const ModelFields& FieldsOf(const FractalKind* kind);
