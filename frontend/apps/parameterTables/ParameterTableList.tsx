// A project's parameter tables on the project overview, as plain rows, the load failure with its
// retry, and the create action; it holds the place of the table cards until they are built.
import { Plus } from 'lucide-react';
import { useNavigate } from 'react-router';
import { Alert, AlertDescription, Button, useTexts } from '../../platform';
import type { SurfaceHubListProps } from '../../workspace/contracts';
import type { ParameterTableListItem } from './parameterTablesClient';

export function ParameterTableList({ projectId, items: tables, failed, reload, create }: SurfaceHubListProps<ParameterTableListItem>) {
  const { t } = useTexts('panels');
  const navigate = useNavigate();
  return (
    <div data-testid="parameter-table-list" data-project={projectId} className="flex flex-col gap-3">
      {failed ? (
        <Alert variant="destructive" className="flex items-center justify-between gap-3">
          <AlertDescription>{t('hub.tables.failed')}</AlertDescription>
          <Button type="button" variant="outline" size="sm" onClick={() => void reload()}>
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
        <Button type="button" variant="outline" size="sm" disabled={create === null || create.deniedReason !== undefined} onClick={() => create && void navigate(create.href)}>
          <Plus aria-hidden="true" />
          {t('hub.tables.create')}
        </Button>
      </div>
    </div>
  );
}
