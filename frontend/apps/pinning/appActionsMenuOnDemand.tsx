// The App actions menu loads on demand: no menu is open on a first paint. Until it is in, a plain
// button with the menu's name holds its place, and hands the focus it holds to the menu's trigger.
import { MoreHorizontal } from 'lucide-react';
import { FocusHandOverScope, onDemandModule, useFocusHandedOn, useTexts } from '../../platform';
import type { AppActionsMenuProps } from './AppActionsMenu';

const appActionsMenu = onDemandModule(() => import('./AppActionsMenu'));

function AppActionsMenuStandIn({ app, className, icon }: AppActionsMenuProps) {
  const { t } = useTexts('sidebar');
  const name = t('appMenu.actionsFor', { name: app.name });
  const handOn = useFocusHandedOn();
  return (
    <button ref={handOn} type="button" aria-label={name} title={name} data-pinned-action="" data-testid={`app-actions-${app.id}`} className={className}>
      {icon ?? <MoreHorizontal aria-hidden="true" className="size-4" />}
    </button>
  );
}

const AppActionsMenuView = appActionsMenu.view((module) => module.AppActionsMenu, (props) => <AppActionsMenuStandIn {...props} />);

export function AppActionsMenuOnDemand(props: AppActionsMenuProps) {
  return (
    <FocusHandOverScope>
      <AppActionsMenuView {...props} />
    </FocusHandOverScope>
  );
}
