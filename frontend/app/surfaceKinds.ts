// The kinds of surfaces the project workspace holds, each defined by the subsystem that owns it. The
// list's order is the order in which tabs of different kinds that were opened together line up.
import { agentSurfaceKind } from '../agents';
import { appSurfaceKind, parameterTableSurfaceKind } from '../apps';
import { automationSurfaceKind, reconciliationSurfaceKind } from '../automations';
import {
  documentSurfaceKind,
  documentsSurfaceKind,
  planSurfaceKind,
  scheduledSurfaceKind,
  sourceSurfaceKind,
  sourcesSurfaceKind,
  type SurfaceKindDefinition,
} from '../workspace';

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- each kind's items stay with its own definition
export const SURFACE_KINDS: readonly SurfaceKindDefinition<any>[] = [
  scheduledSurfaceKind,
  automationSurfaceKind,
  planSurfaceKind,
  sourcesSurfaceKind,
  sourceSurfaceKind,
  documentsSurfaceKind,
  documentSurfaceKind,
  reconciliationSurfaceKind,
  appSurfaceKind,
  parameterTableSurfaceKind,
  agentSurfaceKind,
];
