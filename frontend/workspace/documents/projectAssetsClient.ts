// The list of a project's assets (the images its Apps show), page by page, through the platform's
// request functions without a correlation header; a failed answer becomes a `ProjectAssetError`.
import { apiRoute, requestApiAnswer, requestApiJson } from '../../platform/api';
import { fieldsOf, isFilledText, isText, readList } from '../../platform/records';
import { projectAssetError } from './ProjectAssetError';

export interface ProjectAsset {
  id: string;
  /** Where the asset sits inside the project: the key by which Apps ask for it. */
  path: string;
  name: string;
  contentType: string;
  bytes: number;
  /** Changes with the content. */
  etag: string;
}

export interface ProjectAssetPage {
  items: ProjectAsset[];
  /** Null on the last page. */
  nextCursor: string | null;
}

export interface ProjectAssetListOptions {
  q?: string;
  limit?: number;
  cursor?: string;
}

export function readProjectAsset(value: unknown): ProjectAsset | null {
  const { id, path, name, contentType, bytes, etag } = fieldsOf(value);
  if (!isFilledText(id) || !isText(path)) return null;
  return {
    id,
    path,
    name: isText(name) ? name : path,
    contentType: isText(contentType) ? contentType : '',
    bytes: typeof bytes === 'number' ? bytes : 0,
    etag: isText(etag) ? etag : '',
  };
}

export function readProjectAssetPage(value: unknown): ProjectAssetPage {
  const fields = fieldsOf(value);
  if (!Array.isArray(fields.items)) throw new Error('invalid assets page');
  return { items: readList(fields.items, readProjectAsset), nextCursor: isFilledText(fields.nextCursor) ? fields.nextCursor : null };
}

/** Failures of the asset calls: the status's error, or the fetch's own failure when nothing answered. */
const readAssetError = async (answer: Response | null, cause: unknown): Promise<Error> => {
  if (answer !== null) return projectAssetError(answer);
  return cause instanceof Error ? cause : new TypeError('the assets request got no answer');
};

export function fetchProjectAssets(projectId: string, options: ProjectAssetListOptions = {}, signal?: AbortSignal): Promise<ProjectAssetPage> {
  const parameters = new URLSearchParams();
  if (options.q !== undefined) parameters.set('q', options.q);
  if (options.limit !== undefined) parameters.set('limit', String(options.limit));
  if (options.cursor !== undefined) parameters.set('cursor', options.cursor);
  const query = parameters.toString();
  const url = apiRoute('projects', projectId, 'assets');
  return requestApiJson(query === '' ? url : `${url}?${query}`, {
    signal,
    uncorrelated: true,
    readError: readAssetError,
    parse: readProjectAssetPage,
  });
}

/** The image types an asset may have, by the file name's extension. */
export const PROJECT_ASSET_TYPES: Readonly<Record<string, string>> = {
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.webp': 'image/webp',
  '.gif': 'image/gif',
};

/** The file chooser's accept list: the extensions, then the types. */
export const PROJECT_ASSET_ACCEPT = [...Object.keys(PROJECT_ASSET_TYPES), 'image/png', 'image/jpeg', 'image/webp', 'image/gif'].join(',');

/** Whether a file of this name may be an asset: its extension, ignoring case, is one of the image types. */
export function isProjectAssetFileName(name: string): boolean {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && Object.hasOwn(PROJECT_ASSET_TYPES, name.slice(dot).toLowerCase());
}

export interface ProjectAssetUploadOptions {
  path?: string;
  replace?: boolean;
}

/** Stores one image; the server chooses its path unless one is given. */
export function uploadProjectAsset(projectId: string, file: File, options: ProjectAssetUploadOptions = {}, signal?: AbortSignal): Promise<ProjectAsset> {
  const parameters = new URLSearchParams();
  if (options.path !== undefined) parameters.set('path', options.path);
  if (options.replace === true) parameters.set('replace', 'true');
  const query = parameters.toString();
  const url = apiRoute('projects', projectId, 'assets');
  const form = new FormData();
  form.append('file', file, file.name);
  return requestApiJson(query === '' ? url : `${url}?${query}`, {
    method: 'POST',
    body: form,
    signal,
    uncorrelated: true,
    readError: readAssetError,
    parse: (value) => {
      const asset = readProjectAsset(value);
      if (asset === null) throw new Error('invalid asset');
      return asset;
    },
  });
}

export async function deleteProjectAsset(projectId: string, assetId: string): Promise<void> {
  await requestApiAnswer(apiRoute('projects', projectId, 'assets', assetId), { method: 'DELETE', uncorrelated: true, readError: readAssetError });
}

/** The address of the asset's bytes; a changed image (a new etag) gets a new address, past the browser's cache. */
export function projectAssetContentUrl(projectId: string, asset: Pick<ProjectAsset, 'id' | 'etag'>): string {
  return `${apiRoute('projects', projectId, 'assets', asset.id, 'content')}?v=${encodeURIComponent(asset.etag.slice(0, 16))}`;
}
