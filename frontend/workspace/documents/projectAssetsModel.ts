// What the assets panel shows and sends, worked out apart from the panel: the accepted and skipped
// files of a choice, the size line of a card and the copied call.
import { isProjectAssetFileName, type ProjectAsset } from './projectAssetsClient';

/** Assets loaded per page by the panel. */
export const PROJECT_ASSETS_PAGE_SIZE = 60;

/** The files of a choice that may be assets, and how many were left out. */
export function splitAssetFiles<T extends { name: string }>(files: readonly T[]): { accepted: T[]; skipped: number } {
  const accepted = files.filter((file) => isProjectAssetFileName(file.name));
  return { accepted, skipped: files.length - accepted.length };
}

/** The text an App writes to show the asset: `useAsset("<path>")`, the path escaped as JSON. */
export function assetCallText(path: string): string {
  return `useAsset(${JSON.stringify(path)})`;
}

const KIB = 1024;
const MIB = 1024 * 1024;

/** "PNG · 12.5 KB": the image type without "image/", then its size in B, KB or MB. */
export function assetTypeAndSize(asset: Pick<ProjectAsset, 'contentType' | 'bytes'>): string {
  const type = asset.contentType.replace(/^image\//, '').toUpperCase();
  const size =
    asset.bytes < KIB ? `${String(asset.bytes)} B` : asset.bytes < MIB ? `${(asset.bytes / KIB).toFixed(1)} KB` : `${(asset.bytes / MIB).toFixed(1)} MB`;
  return `${type} · ${size}`;
}
