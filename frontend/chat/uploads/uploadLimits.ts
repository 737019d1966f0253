// Reading the server's upload limits and the summary shown with them. The per-file limit and the
// byte texts are the platform's, offered here too.
import { DEFAULT_UPLOAD_LIMITS, formatByteSize, type UploadLimits } from '../../platform/files';
import { isFields } from './uploadRecords';

const LIMIT_KEYS = [
  'maxFileBytes',
  'maxFilesPerTurn',
  'maxImageBytes',
  'maxDocumentBytes',
  'maxAutomationFileBytes',
  'contextTokenBudget',
] as const satisfies readonly (keyof UploadLimits)[];

function isPositiveInteger(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

/**
 * The limits of a server answer: each value taken only when it is a positive safe integer, else
 * the default; the document limit is the file limit, and the automation limit never exceeds it.
 */
export function parseUploadLimits(answer: unknown): UploadLimits {
  const limits: UploadLimits = { ...DEFAULT_UPLOAD_LIMITS };
  if (!isFields(answer)) return limits;
  for (const key of LIMIT_KEYS) {
    const value = answer[key];
    if (isPositiveInteger(value)) limits[key] = value;
  }
  limits.maxDocumentBytes = limits.maxFileBytes;
  limits.maxAutomationFileBytes = Math.min(limits.maxAutomationFileBytes, limits.maxFileBytes);
  return limits;
}

/** "Up to 50 files · 512 MB each". */
export function uploadLimitsSummary(limits: Pick<UploadLimits, 'maxFilesPerTurn' | 'maxFileBytes'>): string {
  return `Up to ${limits.maxFilesPerTurn} files · ${formatByteSize(limits.maxFileBytes)} each`;
}

export { formatByteSize, formatBytes, maxBytesForFileName } from '../../platform/files';
