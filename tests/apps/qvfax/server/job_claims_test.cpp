// Two fax servers on one queue: a job is one server's at a time, and a
// server that dies gives its jobs up.
#include <gtest/gtest.h>

#include "child_process.h"
#include "qvfax/server/job_claims.h"
#include "scratch_folder.h"

namespace {

using qvfax::server::JobClaims;

TEST(JobClaimsTest, AJobIsOneServersAndFreeOnceThatServerIsGone) {
    const ScratchFolder queue("claims");
    {
        ChildProcess other([&](const ChildProcess::Step& step) {
            JobClaims claims(queue.path());
            if (!claims.claim(7)) {
                return 1;
            }
            step.reached(); // holds job 7
            step.reached(); // still holds it, then dies holding it
            return 0;
        });
        ASSERT_TRUE(other.awaitStep());
        JobClaims claims(queue.path());
        EXPECT_FALSE(claims.claim(7));
        EXPECT_TRUE(claims.claim(8)); // another job of the queue is free
        other.proceed();
        ASSERT_TRUE(other.awaitStep());
        EXPECT_FALSE(claims.claim(7));
        other.proceed();
        EXPECT_EQ(other.finish().status, 0);
        EXPECT_TRUE(claims.claim(7));
        claims.release(7);
        EXPECT_FALSE(claims.holds(7));
    }
    // Released, a job is free for another process at once.
    JobClaims mine(queue.path());
    ASSERT_TRUE(mine.claim(9));
    mine.release(9);
    ChildProcess taker([&](const ChildProcess::Step&) {
        JobClaims claims(queue.path());
        return claims.claim(9) ? 0 : 1;
    });
    EXPECT_EQ(taker.finish().status, 0);
}

} // namespace
