import type { ParameterTableListItem } from './parameterTablesClient';

/** What a host gives the list of a project's parameter tables. */
export interface ParameterTableListProps {
  projectId: string;
  tables: readonly ParameterTableListItem[];
  /** The list could not be loaded in whole or in part. */
  hasError: boolean;
  onRetry: () => void;
  onCreate: () => void;
  isCreateDisabled: boolean;
}
