// The organization gate's workflow as a small state machine: activating the only organization on
// its own (once per organization), activating the one the user chose, and creating the first one.
// One step runs at a time; a step asked for meanwhile is dropped. Failures become texts in the
// state, never rejections. An organization that was created but could not be made active is kept,
// so that trying again activates it instead of creating a second one.
import { loadAuthClient } from '../auth/authClientOnDemand';
import {
  dispatchOrganizationChanged,
  readActiveOrganization,
  refetchOrganizationList,
  setActiveOrganization,
} from '../auth/organizationChanged';

export const AUTOMATIC_ACTIVATION_FAILED = 'Your organization could not be activated. Try again.';
export const ACTIVATION_FAILED = 'The organization could not be activated. Try again.';
export const CREATION_FAILED = 'The organization could not be created. Try again.';

export interface OrganizationSetupState {
  readonly busy: boolean;
  readonly errorText: string | null;
  /** Created, but not yet active: its name stays fixed in the form. */
  readonly createdButInactive: { readonly id: string; readonly name: string } | null;
}

/** What the machine asks of the sign-in service. */
export interface OrganizationSetupDriver {
  setActiveOrganization(organizationId: string): Promise<void>;
  /** The active organization once no read of it runs. */
  readActiveOrganizationId(): Promise<string | null>;
  /** Creates an organization and answers its id; throws when none was created. */
  createOrganization(name: string): Promise<string>;
  refetchOrganizationList(): Promise<void>;
  announceOrganizationChanged(): void;
}

export const AUTH_CLIENT_SETUP_DRIVER: OrganizationSetupDriver = {
  setActiveOrganization,
  readActiveOrganizationId: async () => (await readActiveOrganization())?.id ?? null,
  createOrganization: async (name) => {
    // Only a member who creates an organization needs the slug's rules, so they load here.
    const { makeOrganizationSlug } = await import('./organizationSlug');
    const { data, error } = await (await loadAuthClient()).organization.create({ name, slug: makeOrganizationSlug(name) });
    const created = data as { id?: unknown } | null;
    if (error || typeof created?.id !== 'string') throw new Error('The organization was not created');
    return created.id;
  },
  refetchOrganizationList,
  announceOrganizationChanged: dispatchOrganizationChanged,
};

const IDLE: OrganizationSetupState = Object.freeze({ busy: false, errorText: null, createdButInactive: null });

export class OrganizationSetup {
  private state: OrganizationSetupState = IDLE;
  private readonly listeners = new Set<() => void>();
  private automaticallyActivated: string | null = null;
  private disposed = false;

  constructor(private readonly driver: OrganizationSetupDriver = AUTH_CLIENT_SETUP_DRIVER) {}

  readonly snapshot = (): OrganizationSetupState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** The view that follows the machine is gone: later outcomes change nothing. */
  dispose(): void {
    this.disposed = true;
  }

  /** Activates the user's only organization, once per organization for the machine's life. */
  async activateOnly(organizationId: string): Promise<boolean> {
    if (this.automaticallyActivated === organizationId || this.state.busy) return false;
    this.automaticallyActivated = organizationId;
    return this.run(AUTOMATIC_ACTIVATION_FAILED, async () => {
      await this.driver.setActiveOrganization(organizationId);
      if (this.disposed) return true;
      this.driver.announceOrganizationChanged();
      // An activation that the server accepted but that left no organization active would
      // otherwise keep the loading screen up for ever.
      return this.becameActive(organizationId);
    });
  }

  /** Activates the organization the user chose; true once it is the active one. */
  async choose(organizationId: string): Promise<boolean> {
    return this.run(ACTIVATION_FAILED, async () => {
      await this.driver.setActiveOrganization(organizationId);
      const activated = await this.becameActive(organizationId);
      this.driver.announceOrganizationChanged();
      return activated;
    });
  }

  /** Creates the organization (unless one was created before) and makes it active. */
  async create(name: string): Promise<boolean> {
    if (name === '') return false;
    return this.run(CREATION_FAILED, async () => {
      let organizationId = this.state.createdButInactive?.id ?? null;
      if (organizationId === null) {
        organizationId = await this.driver.createOrganization(name);
        this.publish({ ...this.state, createdButInactive: { id: organizationId, name } });
      }
      await this.driver.setActiveOrganization(organizationId);
      const [, activated] = await Promise.all([this.driver.refetchOrganizationList(), this.becameActive(organizationId)]);
      if (!activated) return false;
      this.publish({ ...this.state, createdButInactive: null });
      this.driver.announceOrganizationChanged();
      return true;
    });
  }

  private async becameActive(organizationId: string): Promise<boolean> {
    return (await this.driver.readActiveOrganizationId()) === organizationId;
  }

  /** Runs one step; a step that answers false or throws leaves the failure text. */
  private async run(failureText: string, step: () => Promise<boolean>): Promise<boolean> {
    if (this.state.busy) return false;
    this.publish({ ...this.state, busy: true, errorText: null });
    let succeeded = false;
    try {
      succeeded = await step();
    } catch {
      succeeded = false;
    }
    this.publish({ ...this.state, busy: false, errorText: succeeded ? null : failureText });
    return succeeded;
  }

  private publish(state: OrganizationSetupState): void {
    if (this.disposed) return;
    this.state = state;
    for (const listener of this.listeners) listener();
  }
}
