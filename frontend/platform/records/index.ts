// Reading server records and shell answers at the boundary.
export {
  fieldsOf,
  isFilledText,
  isOneOf,
  isRecordFields,
  isText,
  readList,
  type RecordFields,
  requireRecord,
} from './recordReaders';
