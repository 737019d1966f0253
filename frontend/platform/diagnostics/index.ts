// The diagnostics buffer of recent console messages, redacted before they leave the page.
export { type DiagnosticEntry, diagnosticsSnapshot, installDiagnosticsBuffer } from './diagnosticsBuffer';
export { REDACTED_TEXT, redactDiagnosticText } from './redactDiagnosticText';
