/*
 * Stores a number in the shared record and answers its address.
 */
#include "addin/result_record.h"

namespace korva {

XLOPER ResultRecord{};

XLOPER* setResultNumber(double x) {
    ResultRecord.val.num = x;
    ResultRecord.xltype = xltypeNum;
    return &ResultRecord;
}

}  // namespace korva
