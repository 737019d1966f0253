// What a chat turn tells the agent about the workspace: the active surface and the open ones. Only
// the kinds that say how they reach it (their `context`) do; "map" and surfaces of no kind reach it
// only when named.
import type { AnySurfaceKind, SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';

export interface WorkspaceContext<Mention = unknown> {
  surface: SurfaceRef;
  openSurfaces: SurfaceRef[];
  selectedNodeId?: string;
  activeAppId?: string;
  mentions: Mention[];
}

export type WorkspaceContextInput<Mention = unknown> = {
  activeSurface: SurfaceRef | null;
  openSurfaceOrder?: readonly SurfaceRef[];
  mapOpen?: boolean;
  selectedNodeId?: string | null;
  mentions?: readonly Mention[];
} & {
  /** The open identifiers of a kind, by the field its context names ("openAppIds"), when no order is given. */
  readonly [openField: `open${string}Ids`]: readonly string[] | undefined;
};

const MAP = 'map';

/** The kinds that reach the agent, in the order their open surfaces stand when no tab order is given. */
function contextKinds(kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  return kinds.list.filter((definition) => definition.context !== undefined).sort((a, b) => (a.context?.order ?? 0) - (b.context?.order ?? 0));
}

/**
 * The context record; its keys keep this order, since it is sent as JSON. Before the kinds are in
 * (a chat without a project whose panel has not loaded them), the named surfaces go as they are.
 */
export function buildWorkspaceContext<Mention = unknown>(input: WorkspaceContextInput<Mention>, kinds: SurfaceKindRegistry | null): WorkspaceContext<Mention> {
  const reaches = (ref: SurfaceRef | null | undefined): ref is SurfaceRef =>
    ref === MAP || (kinds === null ? typeof ref === 'string' && ref !== '' : kinds.surfaceOf(ref)?.definition.context !== undefined);
  const defaultOrder = [
    ...(input.mapOpen === true ? [MAP] : []),
    ...(kinds === null ? [] : contextKinds(kinds)).flatMap((definition) => {
      const field = definition.context?.openField;
      return field === undefined ? [] : (input[field] ?? []).map((id) => definition.ref(id));
    }),
  ];
  const openSurfaces = [...new Set((input.openSurfaceOrder ?? defaultOrder).filter(reaches))];
  const surface = reaches(input.activeSurface) ? input.activeSurface : (openSurfaces[0] ?? MAP);
  const active = kinds?.surfaceOf(surface) ?? null;
  const activeField = active?.definition.context?.activeField;
  return {
    surface,
    openSurfaces,
    ...(input.selectedNodeId ? { selectedNodeId: input.selectedNodeId } : {}),
    ...(activeField !== undefined && active !== null ? { [activeField]: active.id } : {}),
    mentions: [...(input.mentions ?? [])],
  };
}
