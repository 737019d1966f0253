export {
  DIAGNOSTIC_LIST_LIMIT,
  DIAGNOSTIC_MESSAGE_LIMIT,
  createDiagnosticsBuffer,
  diagnosticsSnapshot,
  installDiagnosticsBuffer,
  type ConsoleDiagnosticEntry,
  type DiagnosticEntry,
  type DiagnosticsTarget,
  type NetworkDiagnosticEntry,
} from './diagnosticsBuffer';
export { redactDiagnosticText } from './redactDiagnosticText';
