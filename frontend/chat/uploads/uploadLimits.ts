// Reading the server's upload limits, the per-file size limit, and the byte texts shown with them.
import { DEFAULT_UPLOAD_LIMITS, isImageFileName, type UploadLimits } from '../../platform';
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

/** The largest size a file of this name may have. */
export function maxBytesForFileName(name: string, limits: Pick<UploadLimits, 'maxFileBytes' | 'maxImageBytes'>): number {
  return isImageFileName(name) ? Math.min(limits.maxFileBytes, limits.maxImageBytes) : limits.maxFileBytes;
}

const UNITS = ['KB', 'MB', 'GB'] as const;

function scaled(bytes: number): { value: number; unit: string } | null {
  if (bytes < 1024) return null;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return { value, unit: UNITS[unit] ?? 'GB' };
}

/** "512 B", "1.5 KB", "1 KB", "512 MB": one decimal, a trailing ".0" dropped. */
export function formatByteSize(bytes: number): string {
  const step = scaled(bytes);
  if (!step) return `${bytes} B`;
  return `${step.value.toFixed(1).replace(/\.0$/, '')} ${step.unit}`;
}

/** Like `formatByteSize`, but always with one decimal: "1.0 KB". */
export function formatBytes(bytes: number): string {
  const step = scaled(bytes);
  if (!step) return `${bytes} B`;
  return `${step.value.toFixed(1)} ${step.unit}`;
}

/** "Up to 50 files · 512 MB each". */
export function uploadLimitsSummary(limits: Pick<UploadLimits, 'maxFilesPerTurn' | 'maxFileBytes'>): string {
  return `Up to ${limits.maxFilesPerTurn} files · ${formatByteSize(limits.maxFileBytes)} each`;
}
