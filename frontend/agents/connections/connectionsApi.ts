// The organization's connections under the API base. Only the list is read so far: the chat's
// connection request card looks in it for the connection the agent asked for.
import { apiRoute, requestApiJson } from '../../platform/api';
import { defineResource, type NoArguments } from '../../platform/cache';
import { fieldsOf, readList } from '../../platform/records';
import { readConnection, type Connection } from './connectionRecords';

export const connectionsApi = {
  /** The organization's connections; an answer without a list gives none. */
  list(signal?: AbortSignal, options: { cache?: RequestCache } = {}): Promise<Connection[]> {
    return requestApiJson(apiRoute('organizations', 'connections'), {
      signal,
      cache: options.cache,
      parse: (value) => readList(fieldsOf(value).connections, readConnection),
    });
  },
};

/**
 * The organization's connections for views: shown from the cache, always loaded again. Marked pure
 * so that a bundle which imports the agents' contracts without this resource leaves it out.
 */
export const organizationConnections = /* @__PURE__ */ defineResource<NoArguments, Connection[]>({
  key: () => 'organizations/connections',
  load: (_args, signal, options) => connectionsApi.list(signal, options),
  revalidate: true,
});
