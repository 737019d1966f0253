// The upload limits that every file the user picks is checked against. The server may hand out
// other values; until then, and whenever they cannot be loaded, these defaults hold.

export interface UploadLimits {
  /** Largest file, in bytes. */
  maxFileBytes: number;
  /** Most files per turn and per upload scope. */
  maxFilesPerTurn: number;
  /** Largest image file, in bytes. */
  maxImageBytes: number;
  /** Largest project document, in bytes; always equal to maxFileBytes. */
  maxDocumentBytes: number;
  /** Largest automation input, in bytes; never above maxFileBytes. */
  maxAutomationFileBytes: number;
  /** Token budget of the chat context. */
  contextTokenBudget: number;
}

const MIB = 1024 * 1024;

export const DEFAULT_UPLOAD_LIMITS: Readonly<UploadLimits> = Object.freeze({
  maxFileBytes: 512 * MIB,
  maxFilesPerTurn: 50,
  maxImageBytes: 8 * MIB,
  maxDocumentBytes: 512 * MIB,
  maxAutomationFileBytes: 512 * MIB,
  contextTokenBudget: 40_000,
});
