export {
  DIAGNOSTIC_LIST_LIMIT,
  DIAGNOSTIC_MESSAGE_LIMIT,
  createDiagnosticsBuffer,
  diagnosticsSnapshot,
  // The name under which the feedback report reads it.
  diagnosticsSnapshot as diagnosticEntries,
  installDiagnosticsBuffer,
  type ConsoleDiagnosticEntry,
  type DiagnosticEntry,
  type DiagnosticsTarget,
  type NetworkDiagnosticEntry,
} from './diagnosticsBuffer';
export { redactDiagnosticText } from './redactDiagnosticText';
