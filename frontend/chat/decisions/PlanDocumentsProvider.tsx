// The plan documents of one workspace scope, for what the workspace draws. The state behind them
// loads on demand beside the children, which draw at once: until it is in, the documents read as
// none (as outside a workspace), and the first new chat draws without it. A card clicked before it
// is in opens its document once it is.
import { useCallback, useRef, useState, type ReactNode } from 'react';
import { onDemandModule } from '../../platform/routing';
import { PlanDocumentsContext, PlanDocumentsOpenWhenReadyContext, type PlanDocumentsValue } from '../thread/planDocumentsContext';
import type { PlanDocument } from '../thread/planDocument';
import type { PlanDocumentsStateProps } from './PlanDocumentsState';

export const planDocumentsStateModule = onDemandModule(() => import('./PlanDocumentsState'));
// Should its code fail to load, the documents read as none and the workspace draws as it is.
const PlanDocumentsStateOnDemand = planDocumentsStateModule.view(
  (module) => module.PlanDocumentsState,
  undefined,
  () => null,
);

export interface PlanDocumentsProviderProps extends Omit<PlanDocumentsStateProps, 'onValue'> {
  children: ReactNode;
}

export function PlanDocumentsProvider({ children, ...state }: PlanDocumentsProviderProps) {
  const [value, setValue] = useState<PlanDocumentsValue | null>(null);
  const waiting = useRef<PlanDocument | null>(null);
  const openWhenReady = useCallback((document: PlanDocument) => {
    waiting.current = document;
  }, []);
  const takeValue = useCallback((next: PlanDocumentsValue | null) => {
    setValue(next);
    const document = waiting.current;
    if (next === null || document === null) return;
    waiting.current = null;
    next.openDocument(document);
  }, []);
  return (
    <>
      <PlanDocumentsStateOnDemand {...state} onValue={takeValue} />
      <PlanDocumentsOpenWhenReadyContext.Provider value={openWhenReady}>
        <PlanDocumentsContext.Provider value={value}>{children}</PlanDocumentsContext.Provider>
      </PlanDocumentsOpenWhenReadyContext.Provider>
    </>
  );
}
