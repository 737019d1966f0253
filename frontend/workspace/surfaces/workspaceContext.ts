// What a chat turn tells the agent about the workspace: the active surface and the open ones. Only
// the surface kinds the agent can work with reach it (sources and agents never do).
import { isTurnContextSurface, parseAppSurface, type SurfaceRef } from './surfaceRefs';

export interface WorkspaceContext<Mention = unknown> {
  surface: SurfaceRef;
  openSurfaces: SurfaceRef[];
  selectedNodeId?: string;
  activeAppId?: string;
  mentions: Mention[];
}

export interface WorkspaceContextInput<Mention = unknown> {
  activeSurface: SurfaceRef | null;
  openSurfaceOrder?: readonly SurfaceRef[];
  mapOpen?: boolean;
  openAutomationIds?: readonly string[];
  openAppIds?: readonly string[];
  openPlanIds?: readonly string[];
  openParameterTableIds?: readonly string[];
  selectedNodeId?: string | null;
  mentions?: readonly Mention[];
}

/** The context record; its keys keep this order, since it is sent as JSON. */
export function buildWorkspaceContext<Mention = unknown>(input: WorkspaceContextInput<Mention>): WorkspaceContext<Mention> {
  const defaultOrder = [
    ...(input.mapOpen === true ? ['map'] : []),
    ...(input.openAutomationIds ?? []).map((id) => `automation:${id}`),
    ...(input.openAppIds ?? []).map((ref) => `app:${ref}`),
    ...(input.openPlanIds ?? []).map((id) => `plan:${id}`),
    ...(input.openParameterTableIds ?? []).map((id) => `parameter-table:${id}`),
  ];
  const openSurfaces = [...new Set((input.openSurfaceOrder ?? defaultOrder).filter(isTurnContextSurface))];
  const surface = isTurnContextSurface(input.activeSurface) ? input.activeSurface : (openSurfaces[0] ?? 'map');
  const activeAppId = parseAppSurface(surface);
  return {
    surface,
    openSurfaces,
    ...(input.selectedNodeId ? { selectedNodeId: input.selectedNodeId } : {}),
    ...(activeAppId !== null ? { activeAppId } : {}),
    mentions: [...(input.mentions ?? [])],
  };
}
