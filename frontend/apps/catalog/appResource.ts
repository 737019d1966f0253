// One App's detail as a resource, keyed by the App's reference: every view of the same App shares
// one load, shows the held detail at once and reads it again, and reads it again when an App's
// declaration changes.
import { fromAppDeclarationRef } from '../../platform/appReferences';
import { defineResource } from '../../platform/cache';
import { APP_DECLARATION_CHANGED_EVENT } from '../../platform/events';
import { fetchApp, type AppDetail } from './appsClient';

/** The detail of the App a reference names ("aa:<id>", or the id alone: both name the same App). */
export const APP_RESOURCE = defineResource<string, AppDetail>({
  key: (appRef) => `app:${fromAppDeclarationRef(appRef)}:detail`,
  load: (appRef, signal) => fetchApp(fromAppDeclarationRef(appRef), signal),
  revalidate: true,
  invalidatedBy: { events: [APP_DECLARATION_CHANGED_EVENT] },
});
