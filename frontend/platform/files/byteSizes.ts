// The size limit of one file by its name, and the byte texts shown beside limits and files.
import { isImageFileName } from './attachmentFiles';
import type { UploadLimits } from './uploadLimits';

/** The largest size a file of this name may have: images also stay within the image limit. */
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
