// What a host gives the memory list; a type of its own, so that the pages lent the list can name
// it without reaching the list's module.
export interface MemoryManagerListProps {
  /** The list's URL under the API base, built with `apiRoute`. */
  endpoint: string;
  /** The element identifier of the list; the retry button and the dialog derive theirs from it. */
  id: string;
  emptyMessage: string;
  canManage?: boolean;
}
