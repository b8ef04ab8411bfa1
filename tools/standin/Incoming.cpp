#include "Incoming.h"

const FormCodec::Fields& Incoming::fields() const
{
    return method == "GET" ? queryFields : formFields;
}

std::string Incoming::field(const std::string& name) const
{
    if (FormCodec::has(fields(), name))
        return FormCodec::value(fields(), name);
    // A POST may carry fields in the query as well.
    return FormCodec::value(queryFields, name);
}
