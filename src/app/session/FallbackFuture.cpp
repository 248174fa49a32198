/*
 * Rethrows a held failure to turn it into text; a null pointer or an exception of a type not
 * caught by name gives "unknown failure".
 */
#include "session/FallbackFuture.h"

#include "session/PipelineError.h"
#include "session/SessionFutures.h"

namespace quillory::fallback {

QString failureText(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const PipelineError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return sessionfutures::failureMessage(error);
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

} // namespace quillory::fallback
