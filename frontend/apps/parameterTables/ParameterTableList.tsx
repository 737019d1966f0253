// A project's parameter tables as plain rows, the load failure with its retry, and the create
// action; it holds the place of the table cards until they are built.
import { Plus } from 'lucide-react';
import { Alert, AlertDescription, Button, useTexts } from '../../platform';
import type { ParameterTableListProps } from './parameterTableListProps';

export function ParameterTableList({ projectId, tables, hasError, onRetry, onCreate, isCreateDisabled }: ParameterTableListProps) {
  const { t } = useTexts('panels');
  return (
    <div data-testid="parameter-table-list" data-project={projectId} className="flex flex-col gap-3">
      {hasError ? (
        <Alert variant="destructive" className="flex items-center justify-between gap-3">
          <AlertDescription>{t('hub.tables.failed')}</AlertDescription>
          <Button type="button" variant="outline" size="sm" onClick={onRetry}>
            {t('hub.retry')}
          </Button>
        </Alert>
      ) : null}
      <ul className="flex flex-col divide-y rounded-(--card-radius) border bg-card">
        {tables.map((table) => (
          <li key={table.id} data-testid={`parameter-table-${table.id}`} className="px-4 py-3 text-sm font-medium">
            {table.name}
          </li>
        ))}
      </ul>
      <div>
        <Button type="button" variant="outline" size="sm" disabled={isCreateDisabled} onClick={onCreate}>
          <Plus aria-hidden="true" />
          {t('hub.tables.create')}
        </Button>
      </div>
    </div>
  );
}
