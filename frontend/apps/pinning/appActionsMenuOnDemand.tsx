// The App actions menu loads on demand: no menu is open on a first paint. Until it is in, a plain
// button with the menu's name holds its place.
import { MoreHorizontal } from 'lucide-react';
import { onDemandModule, useTexts } from '../../platform';
import type { AppActionsMenuProps } from './AppActionsMenu';

const appActionsMenu = onDemandModule(() => import('./AppActionsMenu'));

function AppActionsMenuStandIn({ app, className, icon }: AppActionsMenuProps) {
  const { t } = useTexts('sidebar');
  const name = t('appMenu.actionsFor', { name: app.name });
  return (
    <button type="button" aria-label={name} title={name} data-pinned-action="" data-testid={`app-actions-${app.id}`} className={className}>
      {icon ?? <MoreHorizontal aria-hidden="true" className="size-4" />}
    </button>
  );
}

export const AppActionsMenuOnDemand = appActionsMenu.view((module) => module.AppActionsMenu, (props) => <AppActionsMenuStandIn {...props} />);
