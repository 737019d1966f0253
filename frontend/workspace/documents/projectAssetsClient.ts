// The list of a project's assets (the images its Apps show), page by page, through the platform's
// request functions without a correlation header; a failed answer becomes a `ProjectAssetError`.
import { apiRoute, fieldsOf, isFilledText, isText, readList, requestApiJson } from '../../platform';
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
    readError: async (answer, cause) => {
      if (answer !== null) return projectAssetError(answer);
      return cause instanceof Error ? cause : new TypeError('the assets request got no answer');
    },
    parse: readProjectAssetPage,
  });
}
