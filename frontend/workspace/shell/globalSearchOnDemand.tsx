// The global search dialog as the frame mounts it: its code loads when the page is idle or when the
// dialog first opens, so the start of the page does not carry it.
import { useEffect, useState } from 'react';
import { onDemandModule } from '../../platform/routing';
import type { GlobalSearchDialogProps } from './GlobalSearchDialog';

const globalSearchModule = onDemandModule(() => import('./GlobalSearchDialog'));
const GlobalSearchDialogOnDemand = globalSearchModule.view((module) => module.GlobalSearchDialog);

export function GlobalSearchDialog(props: GlobalSearchDialogProps) {
  const [wanted, setWanted] = useState(props.isOpen);
  if (props.isOpen && !wanted) setWanted(true);
  useEffect(() => globalSearchModule.preloadWhenIdle(), []);
  return wanted ? <GlobalSearchDialogOnDemand {...props} /> : null;
}
