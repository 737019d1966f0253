// A project's parameter tables as lists show them: the published tables and the drafts, read at
// the same time. A draft already published is listed once, as the published table. When one part
// fails, what did load is still offered, carried by the error with the part that failed.
import { apiRoute, requestApiJson, requestFailed } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface ParameterTableListItem {
  id: string;
  name: string;
  slug: string;
  isDraft: boolean;
}

/** Which part of the list could not be loaded. */
export type ParameterTablesUnavailable = 'drafts' | 'tables' | 'all';

/** How many drafts one page holds; a shorter page is the last. */
export const PARAMETER_TABLE_DRAFTS_PAGE_SIZE = 200;

export class ParameterTablesLoadError extends Error {
  readonly items: ParameterTableListItem[];
  readonly unavailable: ParameterTablesUnavailable;

  constructor(items: ParameterTableListItem[], unavailable: ParameterTablesUnavailable) {
    super(unavailable === 'drafts' ? 'Could not load draft Parameter tables' : 'Could not load Parameter tables');
    this.name = 'ParameterTablesLoadError';
    this.items = items;
    this.unavailable = unavailable;
  }
}

function tableReader(isDraft: boolean) {
  return (value: unknown): ParameterTableListItem | null => {
    const fields = fieldsOf(value);
    if (!isText(fields.id) || fields.id === '') return null;
    const name = isText(fields.name) ? fields.name : '';
    return { id: fields.id, name, slug: isText(fields.slug) ? fields.slug : '', isDraft };
  };
}

/** A list answer, or the list under "items". */
function listOf(value: unknown): unknown {
  return Array.isArray(value) ? value : fieldsOf(value).items;
}

/** The project's published parameter tables. */
export async function fetchProjectParameterTables(projectId: string, signal?: AbortSignal): Promise<ParameterTableListItem[]> {
  const value = await requestApiJson(apiRoute('projects', projectId, 'parameter-tables'), {
    signal,
    readError: requestFailed('parameter tables'),
    parse: (body) => body,
  });
  return readList(listOf(value), tableReader(false));
}

/** The drafts' answer for a user who may not see them. */
class DraftsForbidden extends Error {}

/** Every draft of the project, page by page; a project whose drafts the user may not see has none. */
async function fetchAllParameterTableDrafts(projectId: string, signal?: AbortSignal): Promise<ParameterTableListItem[]> {
  const drafts: ParameterTableListItem[] = [];
  for (let offset = 0; ; offset += PARAMETER_TABLE_DRAFTS_PAGE_SIZE) {
    let page: unknown[];
    try {
      const value = await requestApiJson(`${apiRoute('projects', projectId, 'parameter-tables', 'drafts')}?offset=${String(offset)}`, {
        signal,
        readError: (answer) => (answer?.status === 403 ? new DraftsForbidden() : requestFailed('parameter table drafts')(answer)),
        parse: (body) => body,
      });
      const entries = listOf(value);
      page = Array.isArray(entries) ? (entries as unknown[]) : [];
    } catch (error) {
      if (error instanceof DraftsForbidden) return drafts;
      throw error;
    }
    drafts.push(...readList(page, tableReader(true)));
    if (page.length < PARAMETER_TABLE_DRAFTS_PAGE_SIZE) return drafts;
  }
}

/**
 * The drafts not yet published, then the published tables. When a part fails, a
 * `ParameterTablesLoadError` carries the tables of the other part and says which part failed.
 */
export async function loadProjectParameterTables(projectId: string, signal?: AbortSignal): Promise<ParameterTableListItem[]> {
  const [published, drafts] = await Promise.allSettled([fetchProjectParameterTables(projectId, signal), fetchAllParameterTableDrafts(projectId, signal)]);
  // A superseded load stays an abort, so its caller can tell it from a failure.
  signal?.throwIfAborted();
  const tables = published.status === 'fulfilled' ? published.value : [];
  const publishedIds = new Set(tables.map((table) => table.id));
  const unpublishedDrafts = drafts.status === 'fulfilled' ? drafts.value.filter((draft) => !publishedIds.has(draft.id)) : [];
  const items = [...unpublishedDrafts, ...tables];
  if (published.status === 'rejected' && drafts.status === 'rejected') throw new ParameterTablesLoadError(items, 'all');
  if (published.status === 'rejected') throw new ParameterTablesLoadError(items, 'tables');
  if (drafts.status === 'rejected') throw new ParameterTablesLoadError(items, 'drafts');
  return items;
}
