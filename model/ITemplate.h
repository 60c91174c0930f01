#pragma once

// What sits in a shop slot is made from a template: a unit template or a booster template.
class ITemplate {
public:
    virtual ~ITemplate() = default;

protected:
    ITemplate() = default;
    ITemplate(const ITemplate&) = default;
    ITemplate& operator=(const ITemplate&) = default;
};
